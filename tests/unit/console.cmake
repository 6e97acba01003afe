osdemo_unit_test(console osdemo::console)
