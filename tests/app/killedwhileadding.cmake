# The whole program killed in each moment of the addition of an NZB it was handed, and started
# again. (A window test only for the news posting it shares with the window tests: the program
# runs as a process of its own.)
tq_add_gui_test(tst_ProgramKilledWhileAdding SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramKilledWhileAdding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 600)
add_dependencies(tst_ProgramKilledWhileAdding tessaquill)
