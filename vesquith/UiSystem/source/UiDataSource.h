// Row sources the application registers by name for data-bound gadgets.
#pragma once

#include "UiSystem/source/HashedString.h"

namespace UiData {

class IDataSource {
public:
    virtual ~IDataSource() = default;
    virtual void SetMode(UiSystem::HashedString mode) = 0;
    virtual int GetNumRows() = 0;
    virtual void* GetRowDataVoid(int row) = 0;
    virtual void* GetNullRowVoid() = 0;
};

}  // namespace UiData
