# The whole program beside files of the user's in an NZB's download folder: par2's restored file
# placed beside the user's, the program killed right then and started again, and a finished file
# copied back by the user before the NZB is added again. (A window test only for the news posting
# it shares with the window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramStopsBesideUsersFiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramStopsBesideUsersFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 1200)
add_dependencies(tst_ProgramStopsBesideUsersFiles tessaquill)
