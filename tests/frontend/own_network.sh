#!/bin/sh
# Runs a command on a network of its own that holds only its loopback
# (started as: unshare --net --map-root-user sh own_network.sh COMMAND...),
# so that programs hosting on the game's one port run side by side.
ip link set lo up && exec "$@"
