# The city's requests run on the request layer's worker thread; its plates are drawn and read back.
client_test_labels(threads pixels)
