osdemo_unit_test(textfile osdemo::console)
