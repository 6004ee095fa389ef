# The gold mine's requests run on the request layer's worker thread; its pages are drawn and read back.
client_test_labels(threads pixels)
