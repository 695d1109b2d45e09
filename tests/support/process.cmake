# Helpers for tests that run outside programs: shell-script stand-ins, process probes, and
# stepping a process to catch it mid-work.
add_library(tessaquill_processtestsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/StandInProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandInProgram.h
  ${CMAKE_CURRENT_LIST_DIR}/SteppedProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SteppedProcess.h)
target_include_directories(tessaquill_processtestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tessaquill_processtestsupport PUBLIC Qt5::Core)

# The whole program run as a process of its own in a test's home, to stop it mid-step and start
# it again (ProgramRunner).
add_library(tessaquill_programtestsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProgramRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramRunner.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramHomeFiles.h)
target_include_directories(tessaquill_programtestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tessaquill_programtestsupport PUBLIC tessaquill_core Qt5::Core Qt5::Test)
add_library(tq_writestop MODULE ${CMAKE_CURRENT_LIST_DIR}/WriteStop.cpp)
target_link_libraries(tq_writestop PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_writestop)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_WRITESTOP_LIBRARY="$<TARGET_FILE:tq_writestop>")
add_library(tq_boxwitness MODULE ${CMAKE_CURRENT_LIST_DIR}/BoxWitness.cpp ${CMAKE_CURRENT_LIST_DIR}/PreloadOnlyHere.h)
target_link_libraries(tq_boxwitness PRIVATE Qt5::Widgets ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_boxwitness)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_BOXWITNESS_LIBRARY="$<TARGET_FILE:tq_boxwitness>")
add_library(tq_threadstarthold MODULE ${CMAKE_CURRENT_LIST_DIR}/ThreadStartHold.cpp ${CMAKE_CURRENT_LIST_DIR}/PreloadOnlyHere.h)
target_link_libraries(tq_threadstarthold PRIVATE Qt5::Widgets ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_threadstarthold)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_THREADSTARTHOLD_LIBRARY="$<TARGET_FILE:tq_threadstarthold>")
add_library(tq_manualjobstarter MODULE ${CMAKE_CURRENT_LIST_DIR}/ManualJobStarter.cpp)
target_link_libraries(tq_manualjobstarter PRIVATE Qt5::Widgets ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_manualjobstarter)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_MANUALJOBSTARTER_LIBRARY="$<TARGET_FILE:tq_manualjobstarter>")
add_library(tq_nzbremover MODULE ${CMAKE_CURRENT_LIST_DIR}/NzbRemover.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowUser.h
  ${CMAKE_CURRENT_LIST_DIR}/PreloadOnlyHere.h)
target_link_libraries(tq_nzbremover PRIVATE Qt5::Widgets ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_nzbremover)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_NZBREMOVER_LIBRARY="$<TARGET_FILE:tq_nzbremover>")
add_library(tq_windowexit MODULE ${CMAKE_CURRENT_LIST_DIR}/WindowExit.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowUser.h
  ${CMAKE_CURRENT_LIST_DIR}/PreloadOnlyHere.h)
target_link_libraries(tq_windowexit PRIVATE Qt5::Widgets ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_windowexit)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_WINDOWEXIT_LIBRARY="$<TARGET_FILE:tq_windowexit>")
# A process that keeps a program's descriptors after it was killed (DescriptorHolder.h).
add_library(tq_descriptorholder MODULE ${CMAKE_CURRENT_LIST_DIR}/DescriptorHolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptorHolder.h ${CMAKE_CURRENT_LIST_DIR}/PreloadOnlyHere.h)
target_link_libraries(tq_descriptorholder PRIVATE Qt5::Core ${CMAKE_DL_LIBS})
add_library(tq_machineidentity MODULE ${CMAKE_CURRENT_LIST_DIR}/MachineIdentity.cpp)
target_link_libraries(tq_machineidentity PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(tessaquill_programtestsupport tq_machineidentity)
target_compile_definitions(tessaquill_programtestsupport PRIVATE TQ_MACHINEIDENTITY_LIBRARY="$<TARGET_FILE:tq_machineidentity>")
