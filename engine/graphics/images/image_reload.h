// The default restore after a lost device: every image that keeps a source gets its
// pixels written again from it, each shared file or file image decoded once.
#pragma once

// In slot order, every image with a source: its rectangle of the source picture written
// into it with the colour key. A file or file image in memory is decoded again only when
// it differs from the one the image before used (name or data, and the mirror flag), so
// an image and the sub images cut from it cost one read. A source that cannot be read is
// logged and its images keep their handles without pixels. Logs the start and the end. 0.
int ReloadAllImages();
