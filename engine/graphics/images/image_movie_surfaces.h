// The graphics device's YUV surfaces for movies: on the hardware path a movie's frames
// are copied as YUV data into an off-screen surface, which the device converts and
// stretches into the movie image's texture (image_movie.cpp).
#pragma once

// Hands the movies the device's surfaces (the hardware path's start); 0.
int BindMovieSurfaces();
// Takes them back, every movie's surface released first (the graphics end); 0.
int UnbindMovieSurfaces();
