# The news requests run on the request layer's worker thread; the panels are drawn and read back.
client_test_labels(threads pixels)
