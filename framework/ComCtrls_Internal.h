// ComCtrls: what the files of the tree view's implementation share.
#pragma once
#include "ComCtrls.h"

// The order of AlphaSort: OnCompare when the tree has one, else the texts.
inline int AlphaCompare(TTreeNode *Node1, TTreeNode *Node2, LPARAM Data)
{
    auto *tree = reinterpret_cast<TCustomTreeView *>(Data);
    if (tree && tree->OnCompare.Assigned()) {
        int result = 0;
        tree->OnCompare(tree, Node1, Node2, 0, result);
        return result;
    }
    return lstrcmpA(Node1->Text().c_str(), Node2->Text().c_str());
}
