# The whole program facing folders that do not behave: a download folder that refuses what its
# checks allow, and article folders of an NZB removed before a crash. (A window test only for the
# news posting it shares with the window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramFolderFaults SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramFolderFaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport TIMEOUT 900)
add_dependencies(tst_ProgramFolderFaults tessaquill)
