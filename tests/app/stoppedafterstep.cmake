# The whole program killed just after a step, before its queue record says so, and started again.
# (A window test only for the news posting it shares with the window tests: the program runs as a
# process of its own.)
tq_add_gui_test(tst_ProgramStoppedAfterStep SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramStoppedAfterStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 600)
add_dependencies(tst_ProgramStoppedAfterStep tessaquill unrar)
