# The program's own file names (what it writes under until a file is whole, its note of a folder's
# files) apart from posted names and from another NZB's. (A window test only for the news posting
# it shares with the window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramOwnFileNames SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramOwnFileNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport tessaquill_rartestsupport
  TIMEOUT 600)
add_dependencies(tst_ProgramOwnFileNames tessaquill unrar)
