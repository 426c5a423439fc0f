#pragma once
// A folder that is not in the chain, for the layer check's own test.
