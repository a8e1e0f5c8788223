"""The interface's sprites in the sea art's look: frames, controls, HUD pieces, icons."""
