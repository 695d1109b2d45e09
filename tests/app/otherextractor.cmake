# The whole program with a console extractor of another make in place of the bundled unrar. (A
# window test only for the news posting it shares with the window tests: the program runs as a
# process of its own.)
tq_add_gui_test(tst_ProgramOtherExtractor SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramOtherExtractor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport tessaquill_rartestsupport
  TIMEOUT 600)
add_dependencies(tst_ProgramOtherExtractor tessaquill unrar)
