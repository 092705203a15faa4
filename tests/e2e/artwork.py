"""The artwork generator's own modules, which the harness shares: the image files
(imagefile: reading the pictures and icons, writing PNG) and the drawn scales (scales).
tools/ never imports from tests/, so the harness reaches into tools/artwork here, once."""

import pathlib
import sys

_ARTWORK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "artwork"
if str(_ARTWORK) not in sys.path:
    sys.path.insert(0, str(_ARTWORK))

import imagefile  # noqa: E402
import scales  # noqa: E402

__all__ = ["imagefile", "scales"]
