# The whole program killed just after a file was decoded under a numbered name, before its queue
# record says so, and started again. (A window test only for the news posting it shares with the
# window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramStoppedAfterNumberedName SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramStoppedAfterNumberedName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 600)
add_dependencies(tst_ProgramStoppedAfterNumberedName tessaquill unrar)
