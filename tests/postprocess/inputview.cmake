# The view of a job's files that its steps read.
tq_add_test(tst_InputView SOURCES tst_InputView.cpp TestFiles.h TIMEOUT 120)
