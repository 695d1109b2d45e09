# The output of an extraction or a join that takes another name in the destination, told at the
# end, also after a stop. (A window test only for the news posting it shares with the window tests:
# the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramOutputTakesAnotherName SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramOutputTakesAnotherName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport tessaquill_rartestsupport
  TIMEOUT 900)
add_dependencies(tst_ProgramOutputTakesAnotherName tessaquill unrar)
