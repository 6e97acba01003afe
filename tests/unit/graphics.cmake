find_package(PNG REQUIRED)  # the unit tests decode what the screen encodes
osdemo_unit_test(graphics osdemo::graphics PNG::PNG)
