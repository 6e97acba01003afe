# Practice: the problems, their keys and the naming of the usual mistakes.
if(TARGET practice_core)
  osdemo_unit_test(practice practice_core)
endif()
