# The program itself beside a second news server that refuses log-ins, for a moment or for good,
# with its own waits. (A window test only for the news posting it shares with the window tests:
# the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramServerRefusals SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramServerRefusals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport TIMEOUT 900)
add_dependencies(tst_ProgramServerRefusals tessaquill unrar)
