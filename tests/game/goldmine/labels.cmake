# The gold mine's requests run on the request layer's worker thread.
client_test_labels(threads)
