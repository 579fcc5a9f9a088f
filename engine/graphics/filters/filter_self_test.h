// The start-up self-test of the image filters: an 8 x 8 drawable image inverted in place
// through the shader path and read back. It tells whether a pass may read and write the
// same texture, which decides whether filters may draw straight into their images.
#pragma once

// Runs the test and returns 1 when every channel of the four test pixels came back
// inverted (the source, as the image stores it, plus the read-back in 254..256), else 0.
// Logs the result. The filters-usable flag is 1 only during the test's own filter call.
int RunFilterSelfTest();
