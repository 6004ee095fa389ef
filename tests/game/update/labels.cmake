# The updater downloads on worker threads from loopback servers.
client_test_labels(threads)
