osdemo_unit_test(graphics osdemo::graphics)
