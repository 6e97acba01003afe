osdemo_unit_test(textfast osdemo::console)
