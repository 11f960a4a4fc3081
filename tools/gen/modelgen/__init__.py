"""Reads the model database sources under driverset/model/ and writes the generated C++ and
resource files from them."""
