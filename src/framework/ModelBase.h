#pragma once
// Base of every content model: a data asset with an integer id.

#include "platform/base/Reflectable.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

class ModelBase : public Platform::Reflectable {
public:
    ~ModelBase() override = default;

    int Id() const { return _id; }

    // The stored "_id" field, for the registration of each model type.
    static Platform::FieldSpec<ModelBase> IdField() { return Platform::Field("_id", &ModelBase::_id); }

protected:
    // Content builders and tests give a model its id.
    void SetId(int id) { _id = id; }

private:
    int _id = 0;
};

} // namespace QRN::Common
