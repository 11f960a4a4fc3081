// A library of resources only: the tests load it as a data file, so none of its code runs.
