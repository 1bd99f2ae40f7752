// QUILEnv: the shapes of the callbacks that the QUIL containers and values take, and the
// 64-bit integer type of the library's streams and strings.
#pragma once

typedef long long int64;

// Frees one item.
typedef void (*QUILDeleteFunction)(void* item);
// Negative, 0 (equal, or a match) or positive; the stored item is always the first argument.
typedef int (*QUILCompareFunction)(void* item, void* datum);
// Predicate on one item.
typedef bool (*QUILTestFunction)(void* item);
// Action on one item with a datum.
typedef void (*QUILActionFunction)(void* item, void* datum);
// A new item computed from an item and a datum; null when there is no result.
typedef void* (*QUILComputationFunction)(void* item, void* datum);
// A copy of an item.
typedef void* (*QUILCopyFunction)(void* item);
// The key under which an item is sorted.
typedef void* (*QUILAccessFunction)(void* item, void* datum);
// Reads a mark kept inside the item.
typedef int (*QUILGetFlagFunction)(void* item);
// Writes that mark.
typedef void (*QUILSetFlagFunction)(void* item, int flag);
