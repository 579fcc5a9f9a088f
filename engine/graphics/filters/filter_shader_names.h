// The names of the filter shaders in the built-in filter archive: the kernels load them by
// these names and the shader assembler packs them under the same ones.
#pragma once

// By blend type (0..16); type 1 (RGBA mix) chooses among the channel-mix shaders.
inline constexpr const char* kBlendFilterShaderNames[17] = {"BasBF_Normal.pso",
                                                            nullptr,
                                                            "BasBF_Multiple.pso",
                                                            "BasBF_Difference.pso",
                                                            "BasBF_Add.pso",
                                                            "BasBF_Screen.pso",
                                                            "BasBF_Overlay.pso",
                                                            "BasBF_Dodge.pso",
                                                            "BasBF_Burn.pso",
                                                            "BasBF_Darken.pso",
                                                            "BasBF_Lighten.pso",
                                                            "BasBF_SoftLight.pso",
                                                            "BasBF_HardLight.pso",
                                                            "BasBF_Exclusion.pso",
                                                            "BasBF_Normal_AlphaCh.pso",
                                                            "BasBF_Add_AlphaCh.pso",
                                                            "BasBF_Multiple_AOnly.pso"};

// By kernel size 8, 16, 32; by factor 2, 4, 8; by (fill + 2 x greater).
inline constexpr const char* kGaussShaderNames[3] = {"Gauss_08Pixel_PS.pso", "Gauss_16Pixel_PS.pso",
                                                     "Gauss_32Pixel_PS.pso"};
inline constexpr const char* kDownScaleShaderNames[3] = {"DownScaleX2.pso", "DownScaleX4.pso", "DownScaleX8.pso"};
inline constexpr const char* kBrightClipShaderNames[4] = {"BrightClipLess.pso", "BrightClipFillLess.pso",
                                                          "BrightClipGreater.pso", "BrightClipFillGreater.pso"};
