# The program itself, started as separate processes.
tq_add_test(tst_ProgramRun SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramRun.cpp LIBS tessaquill_testsupport tessaquill_programtestsupport TIMEOUT 600)
add_dependencies(tst_ProgramRun tessaquill)
add_dependencies(tst_ProgramRun tq_descriptorholder)
target_compile_definitions(tst_ProgramRun PRIVATE TQ_DESCRIPTORHOLDER_LIBRARY="$<TARGET_FILE:tq_descriptorholder>")
# A later start in the test's process, beside the program run as a process of its own.
tq_add_gui_test(tst_ProgramStart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramStart.cpp LIBS tessaquill_programtestsupport TIMEOUT 300)
add_dependencies(tst_ProgramStart tessaquill)
