# Nothing of the program's own stays in a user's folder after a stop mid-step, a folder gone, a
# full destination or a job of the manual repair window. (A window test only for the news posting
# it shares with the window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramLeftovers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramLeftovers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport tessaquill_rartestsupport
  TIMEOUT 900)
add_dependencies(tst_ProgramLeftovers tessaquill unrar)
