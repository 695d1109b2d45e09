# The whole program repairing a set in a download folder without room for par2's repaired copies.
# (A window test only for the news posting it shares with the window tests: the program runs as a
# process of its own.)
tq_add_gui_test(tst_ProgramRepairWithoutRoom SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramRepairWithoutRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport TIMEOUT 600)
add_dependencies(tst_ProgramRepairWithoutRoom tessaquill)
