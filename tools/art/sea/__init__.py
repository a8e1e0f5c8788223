"""Helpers for sea_art.py: geometry, SVG drawing and the creature and prop designs."""
