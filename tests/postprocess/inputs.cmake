# The job's own files, known by what they are (its ledger), and the view of them its steps read,
# on the machine's disk and on an exFAT disk (mounted where the test may mount).
tq_add_test(tst_JobFileLedger SOURCES tst_JobFileLedger.cpp TestFiles.h TIMEOUT 120)
tq_add_test(tst_InputView SOURCES tst_InputView.cpp TestFiles.h TIMEOUT 120)
