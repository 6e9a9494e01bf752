// Begin, commit and roll back through the database's transaction plumbing.
#include "packages/orm/Transaction.h"

namespace orm {

Transaction::Transaction(Database& db) : db_(&db) {
    lock_ = db_->lock();
    begin_ = db_->beginTransaction();
    open_ = begin_.ok();
}

Transaction::~Transaction() {
    if (open_)
        db_->rollbackTransaction();
}

Status Transaction::commit() {
    if (!open_)
        return begin_.ok() ? Status(storeFailure(ErrorCode::Error, "transaction already ended")) : begin_;
    open_ = false;
    Status s = db_->commitTransaction();
    return s;
}

} // namespace orm
