# The local server runs in process on threads of its own.
client_test_labels(threads)
