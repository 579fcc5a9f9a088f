// Images that show a movie: loading a file that no picture reader takes opens it as a
// movie and binds it to the image; every draw of the image first updates the movie, whose
// frame callback brings the current frame into the image's pixels. Deleting the image
// deletes its movie.
#pragma once

#include "engine/graphics/images/image_create_params.h"

struct MovieRecord;

// Opens the file as a movie and gives the image (new, without storage) storage of the
// movie's size, made with the request's settings turned to a frame's needs: the screen's
// colour depth, no alpha test, not in the managed pool, drawable. 0; -1 when the file is
// no movie ("右記のグラフィックファイルのロードに失敗しました：<full path> " logged) or the
// storage cannot be made ("右記のグラフィックファイルの格納用グラフィック領域の作成に失敗しました：
// <full path>" logged; the image handle has then been deleted).
int CreateMovieImage(const ImageCreateParams& request, int image, const char* fileName, int loaderFlag);

// The frame callback of a movie image: a frame the image has not shown yet is written into
// it. 0, or -1 for an image that is gone or a transfer that failed.
int UpdateImageFromMovieFrame(MovieRecord* movie, int image);

// The device is going: every movie image's movie lets go of what it keeps on the device,
// and its frame is written again at its next draw.
void ReleaseMovieImagesDeviceResources();
