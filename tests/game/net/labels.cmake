# The request layer's worker thread against a loopback game server.
client_test_labels(threads)
