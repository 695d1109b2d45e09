# The clock-moved runs themselves (tq_add_clock_variants): bounded waits keep their length there.
tq_add_test(tst_ClockVariants SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ClockVariants.cpp TIMEOUT 60)
tq_add_clock_variants(tst_ClockVariants)
