# A PAR2 set downloaded into a folder that also holds a file of the user's, on the machine's disk and
# on an exFAT disk (where the test may mount one): a file posted under another name reaches the
# destination once under its own, and the NZB removed after a stop in its repair leaves the user's
# file alone and nothing of its own. (A window test only for the news posting it shares with the
# window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramBesideUsersFiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramBesideUsersFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 900)
add_dependencies(tst_ProgramBesideUsersFiles tessaquill)
