#pragma once
// The tables behind a rate window, opened and closed as one: the rates as `mainTable` (with
// `mainRelation` over them) and their lookup table as `lookupTable`, read optimised. KmkData
// (DFKMK, DFRULE) and BiData (DFBIDATA, DFBICODE) stand on it and take the field handles they read
// once the tables are open.
#include "common/errors.h"
#include "common/state.h"
#include "docview/featuretables.h"

namespace rates {

class RateTables
{
public:
    virtual ~RateTables();
    RateTables(const RateTables&) = delete;
    RateTables& operator=(const RateTables&) = delete;

    // Opens the tables and takes what is read from them. False when a table cannot be opened or
    // lacks what is read: everything opened is closed again, `recordCount` is 0 and `failure` says
    // why (nothing when the engine keeps the failure quiet).
    bool open(common::ErrorInfo* failure = nullptr);
    // Closes the tables (`recordCount` 0, the optimisation undone) and drops the handles taken.
    void close();
    bool isOpen() const { return m_tables.isOpen(); }

protected:
    RateTables(common::ModDefinition& state, docview::FeatureTableSet tables);

    // The tables are open (joined as their set declares): the field and tag handles read later.
    // False when one is missing, with `why` saying so (left empty when the engine keeps the
    // failure quiet).
    virtual bool takeFields(common::ErrorInfo& why) = 0;
    // The tables closed: the handles taken are null again.
    virtual void dropFields() = 0;

    common::ModDefinition& m_state;

private:
    void closeTables();

    docview::TableSession m_tables;
};

} // namespace rates
