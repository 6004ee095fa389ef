# The login flow's requests and the updater run on worker threads.
client_test_labels(threads)
