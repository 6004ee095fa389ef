# Draws into the offscreen window and reads the pixels back.
client_test_labels(pixels)
