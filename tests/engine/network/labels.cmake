# The HTTP client's worker threads against loopback servers.
client_test_labels(threads)
