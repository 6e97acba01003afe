# The engines of the textbook policies.
osdemo_unit_test(sched_policies study_policies)
osdemo_unit_test(paging_policies study_policies)
osdemo_unit_test(disk_banker study_policies)
