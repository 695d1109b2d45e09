# What an NZB decoded, and that alone, is what its repair, joins and extraction read: a gapped
# decode stopped before its record gives way to the whole one, and a file of the user's named like
# a posted one is never taken for it. (A window test only for the news posting it shares with the
# window tests: the program runs as a process of its own.)
tq_add_gui_test(tst_ProgramDecodedInputs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramDecodedInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsPostingFixture.h ${CMAKE_CURRENT_LIST_DIR}/HeldToolFixture.h
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport tessaquill_processtestsupport
  TIMEOUT 1800)
add_dependencies(tst_ProgramDecodedInputs tessaquill unrar)
